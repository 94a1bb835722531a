import { Observable } from 'rxjs';
import { apiPath, id, queryParams } from './api-path';
import { EndpointFamily, FamilyBase } from './endpoint-family';
import { ApiResult } from './records/api-result';
import {
  DigitalProductQuery,
  DigitalProductResult,
  DigitalProductWriteRequest,
  DigitalProductsResult,
} from './records/commerce';

function productsPath(communityId: string): string {
  return apiPath`/community/${id(communityId, 'communityId')}/digital-products`;
}

function productPath(communityId: string, productId: string): string {
  return `${productsPath(communityId)}${apiPath`/${id(productId, 'productId')}`}`;
}

/** A community's digital products. */
export function ProductEndpoints<B extends FamilyBase<EndpointFamily>>(Base: B) {
  abstract class ProductFamily extends Base {
    /** One page of products; search, page and size are sent only when given. */
    getDigitalProducts(communityId: string, query: DigitalProductQuery = {}): Observable<DigitalProductsResult> {
      return this.client.get(() => productsPath(communityId), {
        params: queryParams([
          ['search', query.search?.trim()],
          ['page', query.page],
          ['pageSize', query.pageSize],
        ]),
      });
    }

    /** One product. */
    getDigitalProduct(communityId: string, productId: string): Observable<DigitalProductResult> {
      return this.client.get(() => productPath(communityId, productId));
    }

    /** Creates a product. */
    createDigitalProduct(communityId: string, body: DigitalProductWriteRequest): Observable<DigitalProductResult> {
      return this.client.post(() => productsPath(communityId), body);
    }

    /** Saves a product. */
    updateDigitalProduct(
      communityId: string,
      productId: string,
      body: DigitalProductWriteRequest,
    ): Observable<ApiResult> {
      return this.client.put(() => productPath(communityId, productId), body);
    }

    /** Deletes a product. */
    deleteDigitalProduct(communityId: string, productId: string): Observable<ApiResult> {
      return this.client.delete(() => productPath(communityId, productId));
    }

    /** Uploads the file a download product delivers. */
    uploadProductFile(communityId: string, productId: string, file: Blob): Observable<DigitalProductResult> {
      return this.client.upload(() => `${productPath(communityId, productId)}/upload-file`, file);
    }

    /** Uploads a product's thumbnail image. */
    uploadProductThumbnail(communityId: string, productId: string, file: Blob): Observable<DigitalProductResult> {
      return this.client.upload(() => `${productPath(communityId, productId)}/upload-thumbnail`, file);
    }
  }
  return ProductFamily;
}
